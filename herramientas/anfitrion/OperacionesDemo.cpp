#include "OperacionesDemo.h"

void InstalarOperacionesDemo()
{
}
