#pragma once
// A network a test switches on and off: reachable while `online` is true.
#include "shell/platform/network_reachability.h"

namespace qm::test {

struct SwitchableNetwork final : NetworkReachability {
    bool online = true;
    bool NetworkReachable() const override { return online; }
};

} // namespace qm::test
