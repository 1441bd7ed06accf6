/*
 * Hands the process to runHost, whose result becomes the exit code.
 */
#include "run_host.h"

int main(int argc, char **argv)
{
    return corvane::host::runHost(argc, argv);
}
