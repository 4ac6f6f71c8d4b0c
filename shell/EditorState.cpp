#include "shell/EditorState.h"
