#pragma once
// The reference the physics benchmarks measure the engine's layer against: a stock Bullet world
// with the game's gravity, its bodies added by the scene built on it.
#include <btBulletDynamicsCommon.h>

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    RawBulletWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

protected:
    // For the scene's destructor: the world's own reaches into every object still added, and the
    // scene's objects are gone before it runs.
    void RemoveAll() {
        auto& objects = world.getCollisionObjectArray();
        while (objects.size() > 0) world.removeCollisionObject(objects[objects.size() - 1]);
    }
};
