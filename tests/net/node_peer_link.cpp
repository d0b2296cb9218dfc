// Temporary: the node peer helper is shared with the socketio suite.
#include "../socketio/peer.cpp"
