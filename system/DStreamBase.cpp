/*
 * Defines the abstract stream's virtual destructor once, out of line.
 */
#include "DStreamBase.h"

DStreamBase::~DStreamBase() = default;
