// An interface control reaching up into the application: the layering check must refuse it.
#include "app/client.h"
#include "library/log.h"
