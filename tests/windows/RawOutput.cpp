// A plan's command that prints a file's bytes as they are, after a wait:
// cmd's own TYPE reads text and may change what it prints, and the log must
// meet output in exactly the pieces a suite decides.

#include <windows.h>

#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2)
        Sleep(static_cast<DWORD>(_wtoi(argv[2])));
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    static char bytes[8 << 20];
    DWORD got = 0;
    ReadFile(file, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(file);
    DWORD wrote = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, got, &wrote, nullptr) && wrote == got ? 0 : 4;
}
