"""Commands the Python tests run for their output, and the source tree's
commit time, which the release dates its files by."""
import subprocess
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent.parent


def run(*command, cwd=None, env=None):
    """Its standard output, as text; a failure raises CalledProcessError."""
    return subprocess.run(command, cwd=cwd, env=env, check=True, capture_output=True, text=True).stdout


def commit_time():
    """The time of the source tree's last commit, in seconds since 1970."""
    return int(run("git", "-C", str(SOURCE), "log", "-1", "--format=%ct"))
