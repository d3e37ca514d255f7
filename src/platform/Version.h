#pragma once
// The program's version, as the project declares it, and the commit it was built from.

#include <string>

// "1.2.3", or "1.2.3 (commit 0123456789ab)" when the build had a git checkout.
std::string VersionText();
