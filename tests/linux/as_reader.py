"""Runs a command as the reader the program runs as in the tests (see
desktop.reader), in this environment: the command and everything it starts,
a whole session (a bus, an accessibility bus, the program) run as the reader.

Arguments: the command and its arguments."""

import os
import sys

from desktop import reader

command = reader().command(sys.argv[1:])
os.execvp(command[0], command)
