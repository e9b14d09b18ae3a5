#pragma once

#include "ComeForwardRequest.h"
#include "InstanceGuard.h"

// Asks the instance that holds the guard to bring its window forward: connects to where it
// listens, and sends request only when the kernel says the listener runs as this same user.
// Every wait is bounded; what fails is said on standard error, and the caller ends either way.
void CallRunningInstance(const InstanceGuard::Rendezvous& rendezvous, const ComeForwardRequest& request);
