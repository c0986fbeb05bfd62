#pragma once
// Free memory figures for the about box (informative only).
namespace meminfo {
long freeConventionalKb();   // fixed in scripted runs
}
