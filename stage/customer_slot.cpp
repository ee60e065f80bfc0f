#include "stage/customer_slot.h"

// First landing: the shape other parts compile against; the behaviour follows.
void CustomerSlot::Awake() {}
