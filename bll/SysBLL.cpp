#include "SysBLL.h"
