#pragma once

#include <string>

namespace kivo {

// Keeping a secret (the mail password) out of what memory shows afterwards.
namespace SecretMemory {
// Overwrites text's whole buffer, its spare capacity included, with zeros in a way the compiler
// keeps although the buffer is not read again, and leaves text empty. Copies made earlier are
// not reached: wipe every buffer that held the secret.
void Wipe(std::string& text);

// From now on the process leaves no core dump, and other processes of the user cannot read its
// memory: for a process that holds a secret. False, with the reason logged, when the system
// refused either.
bool ForbidCoreDumps();
}  // namespace SecretMemory

}  // namespace kivo
