#pragma once

// Every figure of the benchmark suite is a ratio of two benchmarks measured
// in the same run: the program's own against a bare Qt baseline doing the
// same visible work. Each figure registers its pair and its target here.

#include <string>
#include <vector>

struct RatioFigure
{
    std::string figure;   // what the row of the table says
    std::string baseline; // benchmark names as registered with Google Benchmark
    std::string subject;
    double target;        // the largest acceptable ratio
};

std::vector<RatioFigure>& ratioFigures();

bool registerRatio(RatioFigure figure);
