#pragma once
// The co-ownership the mail is about.
namespace mail {

// The co-ownership in memory, or, when there is none, one loaded now.  Its
// mail lies beside its file, so one never saved is refused with a box.
// False when there is nothing to work on.
bool takeCoownership();

}  // namespace mail
