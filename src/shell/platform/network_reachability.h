#pragma once
// Whether the device can reach a network at all (mobile data or a local network). A platform
// that cannot tell reports reachable, so that requests are tried rather than refused on a guess.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual bool NetworkReachable() const = 0;
};
