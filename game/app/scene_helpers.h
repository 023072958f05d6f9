// Every scene is one class with a static creator: a new scene holding one freshly set-up
// instance of the class as its only layer.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/node.h"

template <class LayerT>
std::unique_ptr<eng::Scene> makeSceneWith(const char* name) {
    auto scene = std::make_unique<eng::Scene>(name);
    auto layer = std::make_unique<LayerT>();
    if (layer->init()) scene->add(std::move(layer));
    return scene;
}
