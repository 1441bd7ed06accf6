#pragma once

#include <QString>

namespace corvane::test {

// Moves the calling process into a fresh network namespace that holds only
// a loopback interface, and brings that interface up. Cores started from
// then on inherit it: their configurations name public DNS servers, and
// inside the namespace nothing can reach beyond 127.0.0.0/8. Call it first
// thing in main(), before any thread exists (the namespace is per thread;
// later threads and children inherit it). Answers empty on success, else
// why it failed.
QString enterLoopbackNamespace();

} // namespace corvane::test
