"""Authenticode signatures (SHA-256) for the Windows programs and installer
packages, made with Debian's osslsigncode, from what make dist was given:

    SIGN_PKCS12          the publisher's certificate and key (.p12 / .pfx)
    SIGN_PASSWORD_FILE   a file whose first line is its password, if it has one
    SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping service, if one is wanted

The signing time is the commit's, so that two runs with one certificate give
the same bytes (an RSA key's signature depends on nothing else). A time
stamp is the service's own token, new on each run.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path


class Signer:
    def __init__(self, pkcs12, password_file, timestamp_url, epoch):
        self.pkcs12 = pkcs12
        self.password_file = password_file
        self.timestamp_url = timestamp_url
        self.epoch = epoch

    def sign(self, data, suffix):
        """The signed copy of a program (suffix .exe) or package (.msi)."""
        with tempfile.TemporaryDirectory() as work_name:
            work = Path(work_name)
            unsigned, signed = work / f"unsigned{suffix}", work / f"signed{suffix}"
            unsigned.write_bytes(data)
            command = ["osslsigncode", "sign", "-pkcs12", str(self.pkcs12), "-h", "sha256",
                       "-n", "Tervalen", "-time", str(self.epoch)]
            if self.password_file:
                command += ["-readpass", str(self.password_file)]
            if self.timestamp_url:
                command += ["-ts", self.timestamp_url]
            command += ["-in", str(unsigned), "-out", str(signed)]
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
            if done.returncode != 0 or not signed.exists():
                sys.exit(f"make-dist: osslsigncode could not sign the {suffix} file:\n{done.stdout}{done.stderr}")
            return signed.read_bytes()


def signer_from_environment(epoch, environment=os.environ):
    """The Signer that make dist's SIGN_* settings ask for, or None."""
    pkcs12 = environment.get("SIGN_PKCS12", "")
    password_file = environment.get("SIGN_PASSWORD_FILE", "")
    timestamp_url = environment.get("SIGN_TIMESTAMP_URL", "")
    if not pkcs12:
        if password_file or timestamp_url:
            sys.exit("make-dist: SIGN_PASSWORD_FILE and SIGN_TIMESTAMP_URL need SIGN_PKCS12, the certificate")
        return None
    for name, path in (("SIGN_PKCS12", pkcs12), ("SIGN_PASSWORD_FILE", password_file)):
        if path and not os.access(path, os.R_OK):
            sys.exit(f"make-dist: {name}={path} cannot be read")
    return Signer(Path(pkcs12).resolve(), Path(password_file).resolve() if password_file else None,
                  timestamp_url, epoch)
