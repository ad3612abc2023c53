#pragma once
// The engine's UI: canvases and rectangle layout, the widgets (image, text, button), rich text,
// pointer dispatch and the focus a game controller moves.
#include "engine/ui/Focus.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widgets.h"
