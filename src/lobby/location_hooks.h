#pragma once
// Connects the lobby's location check to the shell's location service: whether location is on,
// one device fix (the service's 20 one-second waits run on the lobby's clock entries, so hiding
// the lobby ends them), and storing a validated fix as the last known location.
class IPLocationService;
class LobbyPanel;

void UseLocationService(LobbyPanel& lobby, IPLocationService& service);
