#pragma once
// MessageWindow1: the window that slides on when a level is won. It has the shared message
// operations only: no timed, moves or collection goal.

#include "presentation/MessageWindowBase.h"

class MessageWindow1 : public MessageWindowBase {};
