#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"

#include <gtest/gtest.h>

#include <string>

using namespace horumina;

namespace {

// The XCOPY line's switch part for a set of ticked check boxes.
std::string switchesFor(std::initializer_list<bool TCopyOptions::*> ticked)
{
    TCopyOptions options;
    for (auto box : ticked)
        options.*box = true;
    std::string script, summary;
    AddBackupEntry(script, summary, "s", "d", options);
    const std::string head = "XCOPY \"s\" \"d\"";
    EXPECT_EQ(script.substr(0, head.size()), head);
    return script.substr(head.size());
}

}  // namespace

TEST(CopyOptions, StartStatesTickExactlyTheFourUsualSwitches)
{
    const TCopyOptions start = TCopyOptions::AtStart();
    TCopyOptions expected;
    expected.CheckBox1 = expected.CheckBox2 = expected.CheckBox7 = expected.CheckBox12 = true;
    EXPECT_EQ(start, expected);
}

TEST(CopyOptions, TableIsInComposerOrderWithThePauseOptionLast)
{
    const char* controls[] = {"CheckBox1",  "CheckBox2",  "CheckBox3", "CheckBox4", "CheckBox5",
                              "CheckBox6",  "CheckBox7",  "CheckBox8", "CheckBox9", "CheckBox10",
                              "CheckBox12", "CheckBox13", "CheckBox11"};
    const char* switches[] = {" /D", " /C", " /F", " /U", " /Y", " /P", " /S",
                              " /R", " /Q", " /N", " /I", " /H", ""};
    for (std::size_t i = 0; i < kCopyOptions.size(); ++i) {
        SCOPED_TRACE(controls[i]);
        EXPECT_EQ(kCopyOptions[i].control, controls[i]);
        EXPECT_EQ(kCopyOptions[i].switchText, switches[i]);
        EXPECT_EQ(FindCopyOption(controls[i]), &kCopyOptions[i]);
        EXPECT_FALSE(kCopyOptions[i].caption.empty());
    }
    EXPECT_EQ(&PauseOption(), &kCopyOptions.back());
    EXPECT_EQ(FindCopyOption("CheckBox14"), nullptr);
}

TEST(CopyOptions, SwitchesFollowTheComposerOrderNotTheWindowOrder)
{
    struct Case {
        const char* name;
        std::initializer_list<bool TCopyOptions::*> ticked;
        std::string tail;
    };
    using O = TCopyOptions;
    const Case cases[] = {
        {"none", {}, "\r\n"},
        {"start states", {&O::CheckBox1, &O::CheckBox2, &O::CheckBox7, &O::CheckBox12}, " /D /C /S /I\r\n"},
        // CheckBox4 stands below CheckBox7 on the window, yet /U comes first.
        {"4 and 7", {&O::CheckBox7, &O::CheckBox4}, " /U /S\r\n"},
        {"3 and 9 pull against each other", {&O::CheckBox9, &O::CheckBox3}, " /F /Q\r\n"},
        {"12 and 13 after 10", {&O::CheckBox13, &O::CheckBox12, &O::CheckBox10}, " /N /I /H\r\n"},
        {"all twelve switches",
         {&O::CheckBox13, &O::CheckBox12, &O::CheckBox10, &O::CheckBox9, &O::CheckBox8, &O::CheckBox7,
          &O::CheckBox6, &O::CheckBox5, &O::CheckBox4, &O::CheckBox3, &O::CheckBox2, &O::CheckBox1},
         " /D /C /F /U /Y /P /S /R /Q /N /I /H\r\n"},
        {"pause after the whole line", {&O::CheckBox11, &O::CheckBox13}, " /H\r\nPAUSE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(switchesFor(c.ticked), c.tail);
    }
}
