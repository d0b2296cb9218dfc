#pragma once
// Whether the connection to the server is open (it exists and its root namespace is joined).
// Answered by the one connection (Lobby); the profile refresh asks it before every round.
class ConnectionState {
public:
    virtual ~ConnectionState() = default;
    virtual bool Open() const = 0;
};
