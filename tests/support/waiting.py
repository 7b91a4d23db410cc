"""Waiting, for the Python tests: for a condition to hold, and for a process to end."""
import subprocess
import time


def wait_until(condition, seconds=10.0):
    """Polls `condition` until it holds or `seconds` pass; its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = condition()
        if answer or time.monotonic() > deadline:
            return answer
        time.sleep(0.05)


def wait_or_kill(process, seconds):
    """Waits up to `seconds` for `process` to end, then kills it; its exit code."""
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()
