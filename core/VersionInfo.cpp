/*
 * Fills a version record from build-time macros and turns it into the caption and value rows of
 * the version list, leaving out empty entries.
 */
#include "VersionInfo.h"

#include "version.h"

namespace brevitor {

TVersionInfo OwnVersionInfo() {
    TVersionInfo Info;
    // Each macro must expand to a string literal, as QStringLiteral accepts no other kind of
    // argument.
    Info.CompanyName = QStringLiteral(BREVITOR_COMPANY_NAME);
    Info.FileDescription = QStringLiteral(BREVITOR_FILE_DESCRIPTION);
    Info.FileVersion = QStringLiteral(BREVITOR_FILE_VERSION);
    Info.InternalName = QStringLiteral(BREVITOR_INTERNAL_NAME);
    Info.LegalCopyright = QStringLiteral(BREVITOR_LEGAL_COPYRIGHT);
    Info.LegalTrademarks = QStringLiteral(BREVITOR_LEGAL_TRADEMARKS);
    Info.OriginalFilename = QStringLiteral(BREVITOR_ORIGINAL_FILENAME);
    Info.ProductName = QStringLiteral(BREVITOR_PRODUCT_NAME);
    Info.ProductVersion = QStringLiteral(BREVITOR_PRODUCT_VERSION);
    Info.Comments = QStringLiteral(BREVITOR_COMMENTS);
    Info.BuildFlags = QStringLiteral(BREVITOR_BUILD_FLAGS);
    return Info;
}

QList<TVersionRow> VersionRows(const TVersionInfo &Info) {
    // The rows follow their own order, not the field order of TVersionInfo: product entries come
    // first, and Build Flags comes before Comments.
    const TVersionRow All[] = {
        {QStringLiteral("Product Name"), Info.ProductName},
        {QStringLiteral("Product Version"), Info.ProductVersion},
        {QStringLiteral("Company Name"), Info.CompanyName},
        {QStringLiteral("Legal Copyright"), Info.LegalCopyright},
        {QStringLiteral("Legal Trademarks"), Info.LegalTrademarks},
        {QStringLiteral("File Description"), Info.FileDescription},
        {QStringLiteral("File Version"), Info.FileVersion},
        {QStringLiteral("Internal Name"), Info.InternalName},
        {QStringLiteral("Original Filename"), Info.OriginalFilename},
        {QStringLiteral("Build Flags"), Info.BuildFlags},
        {QStringLiteral("Comments"), Info.Comments},
    };
    QList<TVersionRow> Rows;
    for (const TVersionRow &Row : All)
        if (!Row.Value.isEmpty())
            Rows.append(Row);
    return Rows;
}

} // namespace brevitor
