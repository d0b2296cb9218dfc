#pragma once
// Every shared record, for readers that use many of them.
#include "core/records/account.h"
#include "core/records/envelope.h"
#include "core/records/history.h"
#include "core/records/hand.h"
#include "core/records/notices.h"
#include "core/records/player_info.h"
#include "core/records/pots.h"
#include "core/records/profile.h"
#include "core/records/room.h"
#include "core/records/snapshot.h"
