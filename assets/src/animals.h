// The six animals, drawn in design space and cut into the layer pictures that the stages
// stack at their table positions.
#pragma once

#include <string>
#include <vector>

#include "paint.h"

namespace gen {

// One animal picture: its file, the design point it is centred on, its drawing order in the
// groomed (dress-up) look, and whether that look shows it.
struct Layer {
    std::string file;
    double x, y;
    int z;
    bool groomed;
    Painter paint;
};

std::vector<Layer> animalLayers(int animal);  // animal 1 camel … 6 sheep

// The groomed animal, every groomed layer in drawing order, in design space.
void paintGroomedAnimal(cairo_t* cr, int animal);

// Feet of the animal (x of each foot, y of the ground) for the shoes; empty for the cat.
struct Feet {
    double xs[4];
    double ground;
    int count;
};
Feet animalFeet(int animal);
Rgb animalCoat(int animal);

}  // namespace gen
