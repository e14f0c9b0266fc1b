/*
 * Runs the application object and returns its result as the exit code.
 */
#include "app/CRavoApp.h"

int main(int argc, char** argv) {
    return torvik::CRavoApp(argc, argv).Run();
}
