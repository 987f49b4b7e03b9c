// A game file that reaches past platform/: the layer check must refuse it.
#include "engine/store/sqlite_store.hpp"
#include "platform/process.hpp"
