/*
 * Plays the assigned explosion effect, or nothing when none is set.
 */
#include "bike/CarManager.h"

#include "platform/render/ParticleSystem.h"

void CarManager::ExplodeCar() {
    if (auto* ps = exploPar.Get()) ps->Play();
}
