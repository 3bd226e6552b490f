/*
 * Hands the command line on and returns its exit code.
 */
#include "app/program_window.h"

int main(int argc, char** argv) { return dnc::Start_Programmy(argc, argv); }
