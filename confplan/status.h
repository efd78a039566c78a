// The exit statuses of confplan (common/exit_status.h holds the numbers)
// and the words the log and the JSON record say them in.
#pragma once

#include "common/exit_status.h"

namespace confplan {

using Status = common::front_door::Status;
using enum common::front_door::Status;

// What the status means, as the log and the JSON record say it.
const char* status_text(Status status);

}  // namespace confplan
