// What the main client fixes at its start.
#include "Globals.h"

#include "afxfile.h"

void FixProgramFolder()
{
    // The folder of the running program, whatever the program file is called.
    SetProgramFolder(AfxGetProgramFolder());
}
