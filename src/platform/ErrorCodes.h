#pragma once
// The error numbers that cross the platform interface, in the Windows
// numbering: Windows hands them out itself, the POSIX side maps errno onto
// them, and the I/O error texts (src/errors) are looked up by them.

namespace horumina::platform::error {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;  // also: a file stands where a folder on the way should be
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;
inline constexpr int kAlreadyExists = 183;

// Numbers of the I/O error texts that no system call hands out: reading past
// the end of a file, a write that found the disk full, a text that is no number.
inline constexpr int kReadPastEnd = 100;
inline constexpr int kWriteDiskFull = 101;
inline constexpr int kNotANumber = 106;

// A POSIX error without a Windows number becomes this plus errno: clear of
// every number above.
inline constexpr int kPosixUnmappedBase = 10000;

}  // namespace horumina::platform::error
