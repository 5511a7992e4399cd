// The worked examples and the edge cases of the passes and of the pass driver, as tables.
// Every row runs against both engines: the fast one of engine/ and the slow reference, so a
// row that fails on one engine only points at that engine.
#include "Engines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brevitor::testing {
namespace {

// One engine as two function pointers: run applies a single pass call to a document, and compress
// runs the whole pass driver under a switch set.
struct EngineUnderTest {
    const char *name;
    PassResult (*run)(const PassCall &, std::string_view);
    CompressResult (*compress)(std::string_view, const Switches &);
};

// Test names and failure messages show names, not bytes.
void PrintTo(const EngineUnderTest &engine, std::ostream *out) {
    *out << engine.name;
}

// Reference engine first, fast engine second. Their kName values prefix every generated test name,
// so the two names must differ.
const EngineUnderTest kEngines[] = {
    {ReferenceEngine::kName, &ReferenceEngine::Run, &ReferenceEngine::Compress},
    {FastEngine::kName, &FastEngine::Run, &FastEngine::Compress},
};

// ---------------------------------------------------------------------------------------------
// Single passes, or a few passes in a row.

struct PassCase {
    // Follows the engine's name in the test name, so it must be unique in its table and use only
    // letters, digits and underscores.
    const char *name;
    std::vector<PassCall> calls; // run one after the other on the same document
    std::string input;
    std::string expected;
    // Expected AND of every call's normal flag. Rows with false are those where a pass stops
    // before the end of the document, such as at an unclosed script, pre or textarea.
    bool normal = true; // every call ended normally
};

// gtest uses PrintTo to show a parameter, so failure output names the row instead of dumping its
// strings and call list.
void PrintTo(const PassCase &row, std::ostream *out) {
    *out << row.name;
}

// A single quote-removal pass.
const PassCall kQuotes = PassCall::Quotes();
// From the rows that use them, the three flags remove meta tags, img tags and webbot comments, in
// that order. Every helper below defaults to webbots only.
const TagKill kWebbots{false, false, true};
const TagKill kWebbotsImg{false, true, true};
const TagKill kWebbotsMeta{true, false, true};

// clang-format off
// The calls in use, with their arguments.
PassCall Nbsp() { return PassCall::Replace("&nbsp;", "", true, true, kWebbots); }
// Collapses doubled carriage returns. With the last two arguments false, an unclosed script does
// not end the pass (UnclosedScriptScannedWithoutSkipScripts). The rows show tags removed by a \r\r
// call but not by a \n\n call, even with every kill flag set.
PassCall CrCr(TagKill kill = kWebbots) { return PassCall::Replace("\r\r", "\r", false, false, kill); }
// Deletes CR LF. The rows show an empty replacement applied only beside a tag bracket or a blank:
// "one\r\n<br>" loses it, "one\r\ntwo" keeps it.
PassCall CrLf(TagKill kill = kWebbots) { return PassCall::Replace("\r\n", "", false, true, kill); }
// Deletes a lone CR under the same neighbour rule: "a \r" becomes "a ".
PassCall Cr(TagKill kill = kWebbots) { return PassCall::Replace("\r", "", false, true, kill); }
// Replaces a run of blanks with one blank. A single pass also collapses what its own replacements
// leave, so "a     b" with a two-blank find gives "a b".
PassCall Blanks(const char *find) { return PassCall::Replace(find, " ", false, true, kWebbots); }
// Takes out blanks between tags or around <br>; for example "> <t" to "><t" turns "<tr> <td>" into
// "<tr><td>".
PassCall Spacing(const char *find, const char *replace) { return PassCall::Replace(find, replace, false, true, kWebbots); }
// Same flags as Nbsp. The rows of both match in any case (<STRONG>, &NBSP;).
PassCall Simple(const char *find, const char *replace) { return PassCall::Replace(find, replace, true, true, kWebbots); }
// clang-format on

// clang-format off
std::vector<PassCase> QuoteCases() {
    // The rows show when a double-quoted value loses its quotes. It must be non-empty, hold no
    // blank, tab, '=', '<', '>', quote or backtick, and be followed by whitespace (vertical tab
    // excluded) or '>', not glued to an attribute or a slash. A single quote anywhere in a tag
    // leaves the whole tag untouched. Script blocks are passed over, and a script without a
    // closing ends the pass with normal false, keeping the edits made before it.
    return {
        {"HrefLosesQuotes", {kQuotes}, "<a href=\"x.html\">", "<a href=x.html>"},
        {"AlignLosesQuotes", {kQuotes}, "<p align=\"center\">", "<p align=center>"},
        {"ValueWithBlankKeepsQuotes", {kQuotes}, "<img alt=\"two words\" src=\"a.gif\">",
         "<img alt=\"two words\" src=a.gif>"},
        {"UpperCaseTag", {kQuotes}, "<IMG SRC=\"A.GIF\" ALT=\"Two Words\">", "<IMG SRC=A.GIF ALT=\"Two Words\">"},
        {"InputValueWithBlank", {kQuotes}, "<input value=\"a b\">", "<input value=\"a b\">"},
        {"InputValueWithoutBlank", {kQuotes}, "<input value=\"ab\">", "<input value=ab>"},
        {"SeveralAttributes", {kQuotes}, "<input type=\"text\" value=\"two words\" name=\"q\">",
         "<input type=text value=\"two words\" name=q>"},
        {"BlanksAroundEquals", {kQuotes}, "<input value = \"a b\">", "<input value = \"a b\">"},
        {"AnyAttributeWithBlank", {kQuotes}, "<td title=\"a b\">", "<td title=\"a b\">"},
        {"MetaContentWithBlanks", {kQuotes}, "<meta name=\"description\" content=\"a b c\">",
         "<meta name=description content=\"a b c\">"},
        {"EmptyValueKeepsQuotes", {kQuotes}, "<img alt=\"\">", "<img alt=\"\">"},
        {"SingleQuoteLeavesTagWhole", {kQuotes}, "<font face='Arial' color=\"red\">", "<font face='Arial' color=\"red\">"},
        {"SingleQuoteInsideValue", {kQuotes}, "<a href=\"x\" onclick=\"go('y')\">", "<a href=\"x\" onclick=\"go('y')\">"},
        {"CommentUntouched", {kQuotes}, "<!-- a \"quoted\" comment -->", "<!-- a \"quoted\" comment -->"},
        {"TagInsideComment", {kQuotes}, "<!-- <a href=\"x\"> -->", "<!-- <a href=x> -->"},
        {"QuotesInRunningText", {kQuotes}, "He said \"hi\" <b>", "He said \"hi\" <b>"},
        {"LessThanInRunningText", {kQuotes}, "a < b \"c\" <br>", "a < b \"c\" <br>"},
        {"GreaterThanInsideValue", {kQuotes}, "<a title=\"x>y\" href=\"z\">", "<a title=\"x>y\" href=z>"},
        {"ScriptBlockPassedOver", {kQuotes}, "<script language=\"JavaScript\">s=\"a\";</script><b class=\"x\">",
         "<script language=\"JavaScript\">s=\"a\";</script><b class=x>"},
        {"ScriptBlockUpperCase", {kQuotes}, "<SCRIPT>a=\"1\"</SCRIPT><i id=\"b\">", "<SCRIPT>a=\"1\"</SCRIPT><i id=b>"},
        {"ProcessingInstruction", {kQuotes}, "<?php echo \"x\"; ?>", "<?php echo \"x\"; ?>"},
        {"ValueGluedToNextAttribute", {kQuotes}, "<input value=\"a b\"alt=\"c d\">", "<input value=\"a b\"alt=\"c d\">"},
        {"DoubledQuotes", {kQuotes}, "<a href=\"\"x\"\">", "<a href=\"\"x\"\">"},
        {"UnclosedValueAtEnd", {kQuotes}, "<a href=\"x", "<a href=\"x"},
        {"ScriptWithoutClosingEndsEarly", {kQuotes}, "<b id=\"a\"><script>x=\"1\"", "<b id=a><script>x=\"1\"", false},
        {"UnfinishedTagAtEnd", {kQuotes}, "<p class=\"x\"><input value=\"a b\"", "<p class=x><input value=\"a b\""},
        {"ValueFollowedByAttribute", {kQuotes}, "<a href=\"x\"title=\"y\">", "<a href=\"x\"title=y>"},
        {"ValueBeforeSlash", {kQuotes}, "<br class=\"x\"/>", "<br class=\"x\"/>"},
        {"ValueWithEquals", {kQuotes}, "<a href=\"a.php?x=1\">", "<a href=\"a.php?x=1\">"},
        {"ValueWithTab", {kQuotes}, "<div class=\"a\tb\">", "<div class=\"a\tb\">"},
        // Edge cases.
        {"Empty", {kQuotes}, "", ""},
        {"NoTagAtAll", {kQuotes}, "plain \"text\" only", "plain \"text\" only"},
        {"LastByteIsLessThan", {kQuotes}, "a=\"b\" <", "a=\"b\" <"},
        {"ScriptsNameOpensBlock", {kQuotes}, "<scripts a=\"1\"></SCRIPTS><b c=\"d\">", "<scripts a=\"1\"></SCRIPTS><b c=d>"},
        {"ClosingTagName", {kQuotes}, "</a b=\"x\">", "</a b=x>"},
        {"NotATagAfterSlash", {kQuotes}, "</ b=\"x\">", "</ b=\"x\">"},
        {"NotATagBeforeDigit", {kQuotes}, "<1 b=\"x\">", "<1 b=\"x\">"},
        {"NotATagBeforeHighByte", {kQuotes}, "<\xE9 b=\"x\">", "<\xE9 b=\"x\">"},
        {"LessThanAtEndOfTagName", {kQuotes}, "</", "</"},
        {"BlanksAroundEqualsBare", {kQuotes}, "<a b = \"x\" c=\n\"y\">", "<a b = x c=\ny>"},
        {"FormFeedIsWhitespace", {kQuotes}, "<a b=\f\"x\"\f>", "<a b=\fx\f>"},
        {"VerticalTabIsNotWhitespace", {kQuotes}, "<a b=\v\"x\">", "<a b=\v\"x\">"},
        {"LineEndAfterValue", {kQuotes}, "<a b=\"x\"\r\nc=\"y\">", "<a b=x\r\nc=y>"},
        {"QuoteWithoutEquals", {kQuotes}, "<a \"x\" b=x\"y\">", "<a \"x\" b=x\"y\">"},
        {"QuotesAfterClosedValueAreOrdinary", {kQuotes}, "<a b=\"x\"\"y\">", "<a b=\"x\"\"y\">"},
        {"ValueWithBacktick", {kQuotes}, "<a b=\"x`\">", "<a b=\"x`\">"},
        {"ValueWithLessThan", {kQuotes}, "<a b=\"x<y\" c=\"z\">", "<a b=\"x<y\" c=z>"},
        {"ValueWithNulAndHighBytes", {kQuotes}, std::string("<a b=\"x\0\xE9\">", 11), std::string("<a b=x\0\xE9>", 9)},
        {"ValueSpansGreaterThanAndTag", {kQuotes}, "<a b=\"x> <i c=\"y\">", "<a b=\"x> <i c=\"y\">"},
        {"TagLeftWholeIsScannedOn", {kQuotes}, "<a title='<b c=\"d\">'>", "<a title='<b c=d>'>"},
        {"TagWithoutEndIsScannedOn", {kQuotes}, "<a b=\"c\" <i d=\"e\"", "<a b=\"c\" <i d=\"e\""},
        {"ScriptClosingNameScannedAsText", {kQuotes}, "<script></script a=\"b\">", "<script></script a=\"b\">"},
        {"ScriptTestedInsideUnfinishedTag", {kQuotes}, "<a b=\"c\" <script x", "<a b=\"c\" <script x", false},
        // A tag left whole is scanned on byte by byte: a script opening inside its value ends the
        // pass, whatever was edited before it.
        {"ScriptInsideTagLeftWhole", {kQuotes}, "<e=\"'<R><script\"><b c=\"d\">", "<e=\"'<R><script\"><b c=\"d\">",
         false},
        {"ScriptInsideTagLeftWholeAfterEdit", {kQuotes}, "<a=\"l\"><e=\"'<R><script\"><b c=\"d\">",
         "<a=l><e=\"'<R><script\"><b c=\"d\">", false},
        {"TagInValueOfTagLeftWhole", {kQuotes}, "<img title='it' alt=\"<i>\" class=\"d\">",
         "<img title='it' alt=\"<i>\" class=\"d\">"},
        {"TagInValueOfTagLeftWholeAfterEdit", {kQuotes}, "<a href=\"x\"><img title='it' alt=\"<i>\" class=\"d\">",
         "<a href=x><img title='it' alt=\"<i>\" class=\"d\">"},
        {"UnfinishedValueInTagLeftWholeAfterEdit", {kQuotes}, "<a href=\"x\"><img title='it' alt=\"<b c=\">", "<a href=x><img title='it' alt=\"<b c=\">"},
        {"ManyValues", {kQuotes}, "<a b=\"1\" c=\"2 3\" d=\"4\">x<i e=\"5\">", "<a b=1 c=\"2 3\" d=4>x<i e=5>"},
    };
}
// clang-format on

// clang-format off
std::vector<PassCase> ReplaceCases() {
    // Blanks inside pre, textarea or script stay, whatever the tag's case. An unclosed block ends
    // the pass with normal false. Script shields its content from simple-tag replacements, but pre
    // does not. Kill flags remove whole tags, and the text after a removed tag is passed over up
    // to and including the next tag. So in MetaTagsInARow only the first and third meta tags go.
    return {
        {"CrLfBetweenTags", {CrLf()}, "<td>\r\n<b>x</b>\r\n</td>", "<td><b>x</b></td>"},
        {"CrLfBetweenWords", {CrLf()}, "one\r\ntwo", "one\r\ntwo"},
        {"CrLfBeforeTag", {CrLf()}, "one\r\n<br>", "one<br>"},
        {"CrLfRunAfterTag", {CrLf()}, "<br>\r\n\r\n\r\n<p>", "<br><p>"},
        {"CrLfRunBetweenWords", {CrLf()}, "a\r\n\r\n\r\nb", "a\r\nb"},
        {"FourBlanks", {Blanks("    ")}, "a        b", "a  b"},
        {"BlanksBetweenTableTags", {Spacing("> <t", "><t"), Spacing("> </t", "></t")}, "<tr> <td>x</td> </tr>",
         "<tr><td>x</td></tr>"},
        {"BlanksAroundBreak", {Spacing(" <br>", "<br>"), Spacing("<br> ", "<br>")}, "a <br> b", "a<br>b"},
        {"StrongInAnyCase", {Simple("<strong>", "<b>"), Simple("</strong>", "</b>")}, "<STRONG>Hi</Strong>",
         "<b>Hi</b>"},
        {"PreProtected", {Blanks("    "), Blanks("  ")}, "a  b<pre>x    y</pre>c    d", "a b<pre>x    y</pre>c d"},
        {"TextareaProtected", {Blanks("  ")}, "<TEXTAREA>a  b</TEXTAREA>  c", "<TEXTAREA>a  b</TEXTAREA> c"},
        {"TextAfterPreExaminedFromClosingName", {Spacing("> <p", "><p")}, "<pre>x</pre> <p>", "<pre>x</pre><p>"},
        {"CrLfAroundScript", {CrLf()}, "<b>\r\n<script>\r\nvar a;\r\n</script>\r\n<i>",
         "<b><script>\r\nvar a;\r\n</script><i>"},
        {"ScriptProtectedFromSimpleTags", {Simple("<strong>", "<b>")}, "<script>s='<strong>'</script><strong>y",
         "<script>s='<strong>'</script><b>y"},
        {"NbspNeighbours", {Nbsp()}, "<td>&nbsp;&nbsp;</td> a&nbsp;b a&NBSP; b", "<td></td> a&nbsp;b a b"},
        {"ImageTagRemoved", {CrCr(kWebbotsImg)}, "<p>\r\n<IMG SRC=a.gif width=1>\r\n</p>", "<p>\r\n\r\n</p>"},
        {"MetaTagRemoved", {CrCr(kWebbotsMeta)}, "<head>\r\n<meta name=a content=b>\r\n<title>T</title>",
         "<head>\r\n\r\n<title>T</title>"},
        {"WebbotRemoved", {CrCr()}, "x<!--webbot bot=Timestamp -->y", "xy"},
        {"TextAfterRemovedTagPassedOver", {CrCr(kWebbotsMeta)}, "<meta a>\r\r\r\r<p>\r\r\r\rx", "\r\r\r\r<p>\rx"},
        {"MetaTagsInARow", {CrCr(kWebbotsMeta)}, "<meta a><meta b><meta c>", "<meta b>"},
        // Edge cases.
        {"EmptyDocument", {Blanks("  ")}, "", ""},
        {"RunOfBlanksInOnePass", {Blanks("  ")}, "a     b", "a b"},
        {"RunOfCarriageReturnsInOnePass", {CrCr()}, "\r\r\r\r", "\r"},
        {"NbspAtStartBeforeLetter", {Nbsp()}, "&nbsp;x", "&nbsp;x"},
        {"NbspAtStartBeforeBlank", {Nbsp()}, "&nbsp; x", " x"},
        {"NbspBetweenTabs", {Nbsp()}, "a\t&nbsp;\tb", "a\t&nbsp;\tb"},
        {"FindReachingPastEnd", {Spacing("<br> ", "<br>")}, "a<br", "a<br"},
        {"MatchAtEndWithoutNeighbourKept", {CrLf()}, "word\r\n", "word\r\n"},
        {"MatchAtEndAfterTagDeleted", {CrLf()}, "<b>\r\n", "<b>"},
        {"MatchAtEndAfterBlankDeleted", {Cr()}, "a \r", "a "},
        {"MatchAtStartBeforeTag", {CrLf()}, "\r\n<b>", "<b>"},
        {"UnclosedPreEndsEarly", {Blanks("  ")}, "a  b<pre>c  d", "a b<pre>c  d", false},
        {"UnclosedTextareaEndsEarly", {Blanks("  ")}, "a  b<textarea>c  d", "a b<textarea>c  d", false},
        {"UnclosedScriptEndsEarly", {Blanks("  ")}, "a  b<script>c  d", "a b<script>c  d", false},
        {"UnclosedScriptScannedWithoutSkipScripts", {CrCr()}, "a\r\r<script>\r\r", "a\r<script>\r"},
        {"UpperCaseClosingPre", {Blanks("  ")}, "<PRE>a  b</PRE>c  d", "<PRE>a  b</PRE>c d"},
        {"ClosingPreWithBlankDoesNotClose", {Blanks("  ")}, "<pre>a  b</pre >c  d", "<pre>a  b</pre >c  d", false},
        {"PreProtectedInSimpleTagsIgnored", {Simple("<em>", "<i>")}, "<pre><em></pre>", "<pre><i></pre>"},
        {"MatchRunningIntoOpening", {Spacing("> <p", "><p")}, "<b> <pre>", "<b><pre>", false},
        {"RemovableTagWithoutEnd", {CrCr(kWebbotsMeta)}, "a\r\r<meta x \r\r", "a\r<meta x \r\r"},
        {"LoneLessThanJumpsToNextTagEnd", {CrCr()}, "a < b\r\r > \r\r", "a < b\r\r > \r"},
        {"LineBreaksInsideTagSurvive", {CrLf(kWebbotsImg), Cr(kWebbotsImg)}, "<img\r\nsrc=a.gif>", "<img\r\nsrc=a.gif>"},
        {"ImageWithoutSrcFirstStays", {CrCr(kWebbotsImg)}, "<img alt=x src=a.gif>", "<img alt=x src=a.gif>"},
        {"RemovableTagInsideScript", {CrCr(kWebbotsMeta)}, "<script>\"<meta x>\"</script>", "<script>\"\"</script>"},
        {"TagRemovalOnlyInCarriageReturnPasses", {PassCall::Replace("\n\n", "\n", false, false, {true, true, true})},
         "<meta a>\n\n<img src=x>", "<meta a>\n<img src=x>"},
        {"KillSwitchesOff", {CrCr(TagKill{})}, "<meta a><img src=b><!--webbot c>", "<meta a><img src=b><!--webbot c>"},
        {"TextareaAndPre", {Blanks("  ")}, "<textarea>a  </textarea>  <pre>  </pre>  x",
         "<textarea>a  </textarea> <pre>  </pre> x"},
    };
}
// clang-format on

// clang-format off
std::vector<PassCase> CenterCases() {
    // Both calls replace an opening paragraph with <center> and the first </p> after it with
    // </center>. The bare form matches <p align=center> in any case; the quoted form matches <p
    // align="center">. The search resumes past the closing, so an opening between them stays. An
    // opening without a closing is still replaced, and neither pre nor comments protect their
    // content.
    const PassCall bare = PassCall::CenterBare();
    const PassCall quoted = PassCall::CenterQuoted();
    return {
        {"EmptyDocument", {bare, quoted}, "", ""},
        {"Paragraph", {bare}, "<p align=center>Hello</p>", "<center>Hello</center>"},
        {"UpperCaseParagraph", {bare}, "<P ALIGN=CENTER>Hello</P>", "<center>Hello</center>"},
        {"QuotedFormOrdinaryParagraphAfter", {quoted}, "<p align=\"center\">Hi</p><p>x</p>",
         "<center>Hi</center><p>x</p>"},
        {"EmptyParagraph", {bare}, "<p align=center></p>", "<center></center>"},
        {"NoClosingTag", {bare}, "<p align=center>Hi<br>more", "<center>Hi<br>more"},
        {"NoNestingOfOpenings", {bare}, "<p align=center>A<p align=center>B</p>C</p>",
         "<center>A<p align=center>B</center>C</p>"},
        {"NoNestingOfParagraphs", {bare}, "<p align=center>A<p>B</p>C</p>", "<center>A<p>B</center>C</p>"},
        {"ClosingBeforeOpeningStays", {bare}, "</p><p align=center>A</p>", "</p><center>A</center>"},
        {"BothForms", {bare, quoted}, "<p align=\"center\">A<p align=center>B</p>", "<center>A<center>B</center>"},
        {"OtherAttributeStays", {bare}, "<p align=center class=x>", "<p align=center class=x>"},
        {"SingleQuotedStays", {bare, quoted}, "<p align='center'>x</p>", "<p align='center'>x</p>"},
        {"TwoBlanksStays", {bare}, "<p  align=center>x</p>", "<p  align=center>x</p>"},
        {"InsidePreAndComment", {bare}, "<pre><p align=center>x</p></pre><!--<p align=center>y</p>-->",
         "<pre><center>x</center></pre><!--<center>y</center>-->"},
        {"OpeningAtVeryEnd", {bare}, "x<p align=center>", "x<center>"},
        {"ShorterClosingText", {PassCall::TagPair("<b>", "<x>", "</b>", "</>")}, "<b>a</b>b</b><b>", "<x>a</>b</b><x>"},
    };
}
// clang-format on

class PassExamples : public ::testing::TestWithParam<std::tuple<EngineUnderTest, PassCase>> {};

// Calls run in order, each on the output of the one before. The run counts as normal only if every
// call ended normally.
TEST_P(PassExamples, GivesTheDocumentShown) {
    const auto &[engine, row] = GetParam();
    std::string document = row.input;
    bool normal = true;
    for (const PassCall &call : row.calls) {
        SCOPED_TRACE(call.Describe());
        const PassResult result = engine.run(call, document);
        document = result.document;
        normal = normal && result.normal;
    }
    // Escape makes carriage returns, NUL and high bytes readable in the failure message.
    EXPECT_EQ(Escape(document), Escape(row.expected)) << "input: \"" << Escape(row.input) << "\"";
    EXPECT_EQ(normal, row.normal) << "whether the pass made its progress step";
}

// Joins the engine's name and the row's name with an underscore, which keeps the same row under
// two engines apart.
std::string PassCaseName(const ::testing::TestParamInfo<std::tuple<EngineUnderTest, PassCase>> &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Each table is crossed with both engines, so every row becomes two tests.
INSTANTIATE_TEST_SUITE_P(RemoveQuotes, PassExamples,
                         ::testing::Combine(::testing::ValuesIn(kEngines), ::testing::ValuesIn(QuoteCases())),
                         PassCaseName);
INSTANTIATE_TEST_SUITE_P(ReplaceAll, PassExamples,
                         ::testing::Combine(::testing::ValuesIn(kEngines), ::testing::ValuesIn(ReplaceCases())),
                         PassCaseName);
INSTANTIATE_TEST_SUITE_P(ReplaceTagPair, PassExamples,
                         ::testing::Combine(::testing::ValuesIn(kEngines), ::testing::ValuesIn(CenterCases())),
                         PassCaseName);

// ---------------------------------------------------------------------------------------------
// Groups of passes, through the pass driver with chosen switches.

struct CompressCase {
    const char *name;
    Switches switches;
    std::string input;
    std::string expected;
    int progressSteps; // the run reports 3, 6, ... 3 * progressSteps
};

// Shows the row's name in test output instead of its switches and bytes.
void PrintTo(const CompressCase &row, std::ostream *out) {
    *out << row.name;
}

// Sets each listed field of a default-constructed Switches through its member pointer, so
// With({&S::Spaces}) changes only Spaces.
Switches With(std::initializer_list<bool Switches::*> on) {
    Switches s;
    for (bool Switches::*field : on)
        s.*field = true;
    return s;
}

// clang-format off
std::vector<CompressCase> CompressCases() {
    using S = Switches;
    // The rows below expect 5 passes from the AllReturns group and 2 from the Returns group.
    const S allReturns = With({&S::AllReturns, &S::Webbots});
    const S returns = With({&S::Returns, &S::Webbots});
    // The rows below expect 19 passes from Spaces alone and 2 from Center alone. With Quotes
    // added, the run has 3 passes, and the quote pass lets the bare center form match.
    const S spaces = With({&S::Spaces});
    const S center = With({&S::Center});
    const std::string plain = "<p>Some <strong>text</strong> here.</p>\r\n";
    // AllOn without either line-break switch runs 31 of the 36 passes. Its row expects meta, img
    // and webbot to survive, since those tags are removed only in line-break passes.
    S allButReturns = S::AllOn();
    allButReturns.AllReturns = allButReturns.Returns = false;
    S allReturnsAndMeta = allReturns;
    allReturnsAndMeta.MetaKill = true;
    S returnsAndMeta = returns;
    returnsAndMeta.MetaKill = true;
    // Passes that stop early make no step. With every switch on, "a  <script>b  " reports only 4
    // of 36 steps and the unclosed pre document reports 12. An empty document reports none.
    return {
        {"AllReturnsWordsKeepOneLineFeed", allReturns, "one\r\ntwo", "one\ntwo", 5},
        {"AllReturnsDoubledLineBreak", allReturns, "a\r\n\r\nb", "a\nb", 5},
        {"AllReturnsParagraphs", allReturns, "<p>one\r\ntwo</p>\r\n\r\n<p>three</p>\r\n", "<p>one\ntwo</p><p>three</p>",
         5},
        {"ReturnsCollapsesDoubles", returns, "a\r\r\r\nb\n\n\nc", "a\r\nb\nc", 2},
        {"SpacesGroup", spaces, "a        b   c  d", "a b c d", 19},
        {"CenterBothForms", center, "<p align=\"center\">A<p align=center>B</p>", "<center>A<center>B</center>", 2},
        {"CenterQuotedPair", center, "<p align=\"center\">Hi</p><p>x</p>", "<center>Hi</center><p>x</p>", 2},
        {"AllReturnsRemovesMetaTagsInARow", allReturnsAndMeta, "<meta a><meta b>x", "x", 5},
        {"LineBreaksInsideTagSurviveAllReturns", With({&S::AllReturns, &S::ImgKill}), "<img\r\nsrc=a.gif>",
         "<img\r\nsrc=a.gif>", 5},
        {"ReducedToNothing", returnsAndMeta, "<meta a>", "", 2},
        // Edge cases of the driver.
        {"AllOffCopiesUnchanged", S::AllOff(), plain, plain, 0},
        {"AllOnRunsThirtySixPasses", S::AllOn(), plain, "<p>Some <b>text</b> here.</p>", 36},
        {"WindowDefaultsRunThirtyPasses", S::WindowDefaults(), plain, "<p>Some <b>text</b> here.</p>\r\n", 30},
        {"ConstructorDefaultsRunThirtyThreePasses", S::ConstructorDefaults(), plain, "<p>Some <b>text</b> here.</p>",
         33},
        {"NoLineBreakPassesNoTagRemoval", allButReturns, "<meta a><img src=b><!--webbot c>",
         "<meta a><img src=b><!--webbot c>", 31},
        {"EmptyDocumentNoReport", S::AllOn(), "", "", 0},
        {"UnclosedScriptEndsMostPassesEarly", S::AllOn(), "a  <script>b  ", "a <script>b  ", 4},
        {"UnclosedPreEndsMostPassesEarly", S::AllOn(), "<pre>\r\n<strong>  x", "<pre>\r\n<b>  x", 12},
        {"QuotesThenCenter", With({&S::Quotes, &S::Center}), "<p align=\"center\">x</p>", "<center>x</center>", 3},
    };
}
// clang-format on

class CompressExamples : public ::testing::TestWithParam<std::tuple<EngineUnderTest, CompressCase>> {};

// Expected progress is 3, 6, ... up to 3 * progressSteps, built the same way as Steps in the
// component tests.
TEST_P(CompressExamples, GivesTheDocumentAndProgressShown) {
    const auto &[engine, row] = GetParam();
    const CompressResult result = engine.compress(row.input, row.switches);
    std::vector<std::uint8_t> expectedProgress;
    for (int i = 1; i <= row.progressSteps; ++i)
        expectedProgress.push_back(static_cast<std::uint8_t>(3 * i));
    // Output and progress are compared separately, so a failure shows which of the two differs.
    EXPECT_EQ(Escape(result.output), Escape(row.expected))
        << "input: \"" << Escape(row.input) << "\", switches " << row.switches.Describe();
    EXPECT_EQ(EscapeProgress(result.progress), EscapeProgress(expectedProgress));
}

std::string CompressCaseName(const ::testing::TestParamInfo<std::tuple<EngineUnderTest, CompressCase>> &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Every driver row runs on both engines, named as for the pass tables.
INSTANTIATE_TEST_SUITE_P(Compress, CompressExamples,
                         ::testing::Combine(::testing::ValuesIn(kEngines), ::testing::ValuesIn(CompressCases())),
                         CompressCaseName);

} // namespace
} // namespace brevitor::testing
