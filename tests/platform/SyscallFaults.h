#pragma once
// Faults of the system calls that the platform layer makes, for tests that
// show what a save or a folder creation does when the system fails it. The
// calls are interposed in the test program itself (SyscallFaults.cpp): the
// platform code stays as it ships. Each fault hits the next matching call
// on a descriptor or path of the test's own, once.

#include <cerrno>

namespace syscallfaults {

void FailNextFsync(int error);  // fsync fails with `error`
void InterruptNextWrite();      // write fails with EINTR, having written nothing
void FailNextMkdir(int error);  // mkdir fails with `error`
void KillAtNextRename();        // the process dies of SIGKILL as rename is called
// While set, opening with O_TMPFILE fails with EOPNOTSUPP, as on a file
// system without unnamed files. Also set for a whole test program by the
// environment variable HORUMINA_TEST_NO_TMPFILE.
void SetNoUnnamedFiles(bool on);
bool NoUnnamedFiles();
void ClearAll();

}  // namespace syscallfaults
