#pragma once
// Everything in the math layer at once.
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
