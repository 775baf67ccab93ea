#pragma once

namespace kelvane::test
{
/**
    Skips LeakSanitizer's check at the end of this test's process (each test runs in a process of
    its own). AddressSanitizer's other checks run as before. Use only where the check itself
    cannot run, and say why where it is called. Does nothing in builds without AddressSanitizer.
*/
void skipLeakCheckAtExit() noexcept;
} // namespace kelvane::test
