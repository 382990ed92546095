// The folder files of a POSIX desktop, read as text: no file system needed,
// so every system runs these.

#include "platform/Parsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using horumina::platform::Bookmark;
using horumina::platform::UserDir;

TEST(UserDirs, ReadsWhatTheFormatAllowsAndSkipsTheRest)
{
    struct Case {
        const char* name;
        std::string text;
        std::string home;
        std::vector<UserDir> entries;
    };
    const Case cases[] = {
        {"as the update tool writes it",
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/data/Musik\"\n",
         "/home/u",
         {{"XDG_DESKTOP_DIR", "/home/u/Desktop"}, {"XDG_MUSIC_DIR", "/data/Musik"}}},
        {"$HOME alone is the home itself",
         "XDG_DESKTOP_DIR=\"$HOME\"",
         "/home/u",
         {{"XDG_DESKTOP_DIR", "/home/u"}}},
        {"$HOME only as a whole element", "XDG_DESKTOP_DIR=\"$HOMEx/a\"", "/home/u", {}},
        {"$HOME without a home",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/m\"",
         "",
         {{"XDG_MUSIC_DIR", "/m"}}},
        {"escapes undone",
         "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\\top\\\"\"",
         "/h",
         {{"XDG_DESKTOP_DIR", "/h/My \"Desk\\top\""}}},
        {"blanks before the key and CR LF",
         "  \tXDG_DESKTOP_DIR=\"/d\" \r\n",
         "/h",
         {{"XDG_DESKTOP_DIR", "/d"}}},
        {"a key given twice stays twice, in order",
         "XDG_DESKTOP_DIR=\"/a\"\nXDG_DESKTOP_DIR=\"/b\"",
         "/h",
         {{"XDG_DESKTOP_DIR", "/a"}, {"XDG_DESKTOP_DIR", "/b"}}},
        {"not allowed: unquoted, no '=', relative, empty, commented",
         "XDG_DESKTOP_DIR=/d\nXDG_DESKTOP_DIR\nXDG_MUSIC_DIR=\"Musik\"\nXDG_VIDEOS_DIR=\"\"\n"
         "  # XDG_DESKTOP_DIR=\"/c\"\n\"\n",
         "/h",
         {}},
        {"empty text", "", "/h", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horumina::platform::ParseUserDirs(c.text, c.home), c.entries);
    }
}

TEST(GtkBookmarks, ListsLocalPlacesWithTheirLabels)
{
    const std::string text =
        "file:///home/u/Music\n"
        "file:///home/u/My%20Files Meine Dateien\r\n"
        "sftp://server/home/u Server\n"
        "file://localhost/srv/share Share\n"
        "file://otherhost/srv/x Remote\n"
        "\n"
        "file:///tmp/%E3%83%87%E3%83%BC%E3%82%BF %zz 100%\n"
        "file:///end%2";
    const std::vector<Bookmark> expected = {
        {"/home/u/Music", ""},   {"/home/u/My Files", "Meine Dateien"},
        {"/srv/share", "Share"}, {"/tmp/データ", "%zz 100%"},  // labels are not percent-encoded
        {"/end%2", ""},                                        // a cut escape stays as it is
    };
    EXPECT_EQ(horumina::platform::ParseGtkBookmarks(text), expected);
}

TEST(MountTable, ListsVolumesOfRealDevicesOnceWithEscapesUndone)
{
    const std::string table =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/u/USB\\040Stick vfat rw 0 0\n"
        "tmpfs /mnt/ram tmpfs rw 0 0\n"
        "/dev/sdc1 /mnt ext4 rw 0 0\n"
        "/dev/sdd1 /run/media/u/Backup ext4 rw 0 0\n"
        "/dev/sdb1 /media/u/USB\\040Stick vfat ro 0 0\n"
        "/dev/sde1 /media/ ext4 rw 0 0\n"
        "/dev/sdf1 /home/u/media ext4 rw 0 0\n"
        "/dev/sdg1 /mnt/tab\\011and\\134slash ext4 rw 0 0\n"
        "/dev/sdh1 /mnt/not\\9an\\08escape ext4 rw 0 0\n"
        "/dev/sdi1\n";
    const std::vector<std::string> expected = {
        "/media/u/USB Stick",      "/mnt", "/run/media/u/Backup", "/mnt/tab\tand\\slash",
        "/mnt/not\\9an\\08escape",
    };
    EXPECT_EQ(horumina::platform::ParseVolumeMountPoints(table), expected);
}
