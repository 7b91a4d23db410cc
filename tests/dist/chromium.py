"""Debian's Chromium, headless, driven through chromedriver's WebDriver HTTP
API with nothing but Python's standard library. The browser gets a new empty
profile, saves downloads into a folder of the caller's without asking, runs
no script of the page's and reaches no network."""
import json
import re
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from waiting import wait_or_kill, wait_until  # noqa: E402

# WebDriver's key for an element reference in its answers.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

# As root Chromium runs only without its sandbox. The rest keep it from
# reaching out on its own: this machine's network is closed, and every
# refused connection slows it down; any host a page named would fail to resolve.
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--host-resolver-rules=MAP * ~NOTFOUND"]


class WebDriverError(Exception):
    pass


class Chromium:
    def __init__(self, downloads, width, height, phone=False):
        """A window of `width` x `height` CSS pixels; with `phone`, a phone's
        screen of that size instead (three device pixels to a CSS pixel,
        touch, and the page's own viewport setting honoured)."""
        self._profile = tempfile.TemporaryDirectory(prefix="tervalen-chromium-")
        self._log = open(f"{self._profile.name}/chromedriver.log", "w+", encoding="utf-8")
        self._driver = subprocess.Popen(["chromedriver", "--port=0"], stdout=self._log, stderr=subprocess.STDOUT)
        self._session = None
        try:
            self._base = f"http://127.0.0.1:{self._port()}"
            options = {"binary": "/usr/bin/chromium",
                       "args": [*FLAGS, f"--user-data-dir={self._profile.name}", f"--window-size={width},{height}"],
                       "prefs": {"download.default_directory": str(downloads),
                                 "download.prompt_for_download": False,
                                 "profile.managed_default_content_settings.javascript": 2}}
            if phone:
                options["mobileEmulation"] = {"deviceMetrics": {"width": width, "height": height, "pixelRatio": 3,
                                                                "mobile": True, "touch": True}}
            answer = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
                "browserName": "chrome", "goog:chromeOptions": options}}})
            self._session = f"/session/{answer['sessionId']}"
        except BaseException:
            self.close()
            raise

    def _port(self):
        # chromedriver picks a free port itself and names it in its first lines.
        def named():
            self._log.seek(0)
            return re.search(r"started successfully on port (\d+)", self._log.read()) or self._driver.poll() is not None

        started = wait_until(named, 30)
        if not isinstance(started, re.Match):
            raise WebDriverError("chromedriver did not start listening")
        return int(started.group(1))

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode("utf-8")
        request = urllib.request.Request(self._base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as failure:
            raise WebDriverError(f"{method} {path}: {failure.read().decode('utf-8', 'replace')}") from None

    def open(self, url):
        self._call("POST", f"{self._session}/url", {"url": url})

    def title(self):
        return self._call("GET", f"{self._session}/title")

    def find_all(self, css):
        """The matching elements' references, in document order."""
        found = self._call("POST", f"{self._session}/elements", {"using": "css selector", "value": css})
        return [element[ELEMENT] for element in found]

    def element(self, reference, what):
        """One of WebDriver's readings of an element: text, computedrole, computedlabel, rect."""
        return self._call("GET", f"{self._session}/element/{reference}/{what}")

    def attribute(self, reference, name):
        return self._call("GET", f"{self._session}/element/{reference}/attribute/{name}")

    def click(self, reference):
        self._call("POST", f"{self._session}/element/{reference}/click", {})

    def evaluate(self, script, *arguments):
        """Runs `script` as the test's own, with element references as arguments,
        even though the page's own scripts are off."""
        wrapped = [{ELEMENT: a} if isinstance(a, str) else a for a in arguments]
        return self._call("POST", f"{self._session}/execute/sync", {"script": script, "args": wrapped})

    def close(self):
        if self._session:
            try:
                self._call("DELETE", self._session)
            except (OSError, WebDriverError):
                pass
            self._session = None
        self._driver.terminate()
        wait_or_kill(self._driver, 10)
        self._log.close()
        self._profile.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
