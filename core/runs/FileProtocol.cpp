#include "runs/FileProtocol.h"

#include "HTMLCompressor.h"

#include <filesystem>

namespace brevitor {

std::string RestoreTarget(const std::string &BackupPath) {
    std::size_t End = BackupPath.size();
    for (int Dropped = 0; Dropped < 4; ++Dropped) {
        if (End == 0)
            return {};
        --End;
        // Step back over the continuation bytes of a multi-byte letter to its lead byte.
        while (End > 0 && (static_cast<unsigned char>(BackupPath[End]) & 0xC0) == 0x80)
            --End;
    }
    return BackupPath.substr(0, End);
}

std::int64_t RatioPercent(std::int32_t Before, std::int32_t After) {
    if (Before == 0)
        return 0;
    return 100 - static_cast<std::int64_t>(After) * 100 / Before;
}

std::string SizeLine(std::int32_t Before, std::int32_t After) {
    return "Before: " + std::to_string(Before) + " Byte" + "  -->  " + "After: " + std::to_string(After) + " Byte";
}

std::string RatioLine(std::int32_t Before, std::int32_t After) {
    return "Ratio: " + std::to_string(RatioPercent(Before, After)) + "%";
}

TMinimizeResult MinimizeDocument(THTMLCompressor &Comp, const std::string &Path, const TCompressHooks &Hooks,
                                 TFileOps &Ops) {
    // The file replaced is the one a link points to, so the link stays; its temporary stands
    // beside it, as a rename cannot cross file systems. The backup stands beside the listed name.
    const std::string Target = ResolveLinks(Path);
    const std::string Temp = TempName(Target);
    const std::string Backup = BackupName(Path);

    if (!Comp.LoadFromFile(Path))
        return {TMinimizeOutcome::NotLoaded, {"Error:", Path + " was not loaded!", ""}};
    if (Hooks.BeforeCompress)
        Hooks.BeforeCompress();
    Comp.Compress();
    if (Hooks.AfterCompress)
        Hooks.AfterCompress();
    if (!Comp.SaveToFile(Temp))
        return {TMinimizeOutcome::NotTempSaved, {Temp + " was not temp saved!", ""}};
    const TMinimizeResult NotReplaced{TMinimizeOutcome::NotReplaced, {"Error:", Path + " was not replaced!", ""}};
    // The temporary takes the document's permission bits at once, so a private document's
    // minimized text is not left readable to others when a later step fails.
    if (!Ops.KeepAttributes(Target, Temp))
        return NotReplaced;
    // Nothing is replaced unless the untouched document is safe in its backup.
    if (!Ops.Copy(Path, Backup))
        return {TMinimizeOutcome::NotBackupSaved, {"Error:", Backup + " was not backup saved!", ""}};
    if (!Ops.Flush(Temp) || !Ops.Rename(Temp, Target))
        return NotReplaced;
    const std::int32_t Before = Comp.FSize();
    const std::int32_t After = Comp.FCompressedSize();
    return {TMinimizeOutcome::Replaced, {Path, SizeLine(Before, After), RatioLine(Before, After), ""}};
}

TRestoreResult RestoreBackup(const std::string &BackupPath, TFileOps &Ops) {
    const std::string Name = RestoreTarget(BackupPath);
    const TRestoreResult Failed{TRestoreOutcome::NotRestored, {Name, "was not restored! [Error]", ""}};
    if (Name.empty())
        return Failed;
    const std::string Target = ResolveLinks(Name);
    // Longer than the four characters dropped, so it can never be the listed backup itself.
    const std::string Temp = Target + ".restore.tmp";
    if (!Ops.Copy(BackupPath, Temp))
        return Failed;
    // A document that is still there keeps its permission bits and owner.
    std::error_code Error;
    const bool TargetExists = std::filesystem::exists(Target, Error);
    if ((TargetExists && !Ops.KeepAttributes(Target, Temp)) || !Ops.Rename(Temp, Target)) {
        Ops.Delete(Temp);
        return Failed;
    }
    Ops.Delete(BackupPath);
    return {TRestoreOutcome::Restored, {Name, "was restored successfully.", ""}};
}

} // namespace brevitor
