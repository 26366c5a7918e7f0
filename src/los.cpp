// The draw that every random choice of the program goes through.
#include "los.hpp"

int los(int span, int offset)
{
	return scale_source_value(next_source_value(), span, offset);
}
