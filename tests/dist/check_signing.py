"""Packs the release with a throwaway certificate authority's code-signing
certificate, as make dist SIGN_PKCS12=... SIGN_PASSWORD_FILE=... does, and
checks every signed file against that authority with osslsigncode: the two
programs as the zips, the disc and the installer packages carry them, and the
two packages. A file changed after signing, or an authority that did not
issue the certificate, fails the check; two runs give the same bytes; and a
run without a certificate signs nothing and says so.

usage: check_signing.py WORK X64_EXE X86_EXE [unittest options]"""
import os
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent.parent
WORK, X64_EXE, X86_EXE = (Path(arg).resolve() for arg in sys.argv[1:4])
del sys.argv[1:4]
VERSION = (SOURCE / "VERSION").read_text(encoding="ascii").strip()
ARCHES = ("x64", "x86")
NOT_SIGNED_LINE = "make-dist: no certificate (SIGN_PKCS12) given: the programs and installers are not signed"
# Not a line of ASCII: the password file is read as it stands.
PASSWORD = "пароль издателя 1"


def run(*command, cwd=None, env=None):
    return subprocess.run(command, cwd=cwd, env=env, check=True, capture_output=True, text=True).stdout


def commit_time():
    return int(run("git", "-C", str(SOURCE), "log", "-1", "--format=%ct"))


def make_authority(folder, name):
    folder.mkdir(parents=True)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj", f"/CN={name}",
        "-addext", "basicConstraints=critical,CA:true", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
        "-keyout", str(folder / "ca.key"), "-out", str(folder / "ca.pem"))
    return folder / "ca.pem"


def make_code_signing_certificate(authority, folder):
    """A .p12 with the key, the certificate the authority issued for code
    signing, and the authority's own certificate, under PASSWORD."""
    (folder / "usage.cnf").write_text(
        "basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Tervalen test publisher",
        "-keyout", str(folder / "signer.key"), "-out", str(folder / "signer.csr"))
    run("openssl", "x509", "-req", "-days", "30", "-in", str(folder / "signer.csr"),
        "-CA", str(authority), "-CAkey", str(authority.with_suffix(".key")), "-CAcreateserial",
        "-extfile", str(folder / "usage.cnf"), "-out", str(folder / "signer.pem"))
    password_file = folder / "password"
    password_file.write_text(PASSWORD + "\n", encoding="utf-8")
    run("openssl", "pkcs12", "-export", "-inkey", str(folder / "signer.key"), "-in", str(folder / "signer.pem"),
        "-certfile", str(authority), "-passout", f"file:{password_file}", "-out", str(folder / "signer.p12"))
    return folder / "signer.p12", password_file


def make_dist(out, **signing):
    """make-dist's output, its exit code, and what it wrote."""
    env = {key: value for key, value in os.environ.items() if not key.startswith("SIGN_")}
    env.update(signing)
    done = subprocess.run([sys.executable, str(SOURCE / "scripts" / "make-dist.py"), str(out), str(X64_EXE),
                           str(X86_EXE)], env=env, capture_output=True, text=True)
    return done


def verify(path, authority):
    """osslsigncode's verdict on one file, and what it said."""
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", str(authority), "-in", str(path)],
                          capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def unpack_programs(dist, into):
    """Every copy of the programs a release carries, by where it came from."""
    found = {}
    for arch in ARCHES:
        zipped = into / "zip" / arch
        zipped.mkdir(parents=True)
        run("unzip", "-q", str(dist / f"Tervalen-{VERSION}-windows-{arch}.zip"), "Tervalen.exe", "-d", str(zipped))
        found[f"zip {arch}"] = zipped / "Tervalen.exe"
        installed = into / "msi" / arch
        installed.mkdir(parents=True)
        run("msiextract", "-C", str(installed), str(dist / f"Tervalen-{VERSION}-windows-{arch}.msi"))
        [found[f"msi {arch}"]] = installed.rglob("Tervalen.exe")
    disc = into / "disc"
    disc.mkdir()
    run("bsdtar", "-xf", str(dist / f"Tervalen-{VERSION}.iso"), "-C", str(disc))
    for arch in ARCHES:
        found[f"disc {arch}"] = disc / arch / "Tervalen.exe"
    return found


class Signed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        cls.authority = make_authority(WORK / "authority", "Tervalen throwaway CA")
        cls.stranger = make_authority(WORK / "stranger", "Some other CA")
        cls.pkcs12, cls.password_file = make_code_signing_certificate(cls.authority, WORK / "authority")
        signing = {"SIGN_PKCS12": str(cls.pkcs12), "SIGN_PASSWORD_FILE": str(cls.password_file)}
        cls.runs = [make_dist(WORK / name, **signing) for name in ("first", "second")]
        for done in cls.runs:
            if done.returncode != 0:
                raise AssertionError(f"make-dist failed:\n{done.stderr}")
        cls.dist = WORK / "first"
        cls.programs = unpack_programs(cls.dist, WORK / "unpacked")
        cls.packages = {f"package {arch}": cls.dist / f"Tervalen-{VERSION}-windows-{arch}.msi" for arch in ARCHES}

    def signed_files(self):
        return {**self.programs, **self.packages}

    def test_every_signed_file_verifies_against_the_authority_with_sha256(self):
        self.assertEqual(len(self.signed_files()), 8)
        for where, path in self.signed_files().items():
            with self.subTest(where):
                code, said = verify(path, self.authority)
                self.assertEqual(code, 0, said)
                self.assertIn("Signature verification: ok", said)
                self.assertIn("Message digest algorithm: SHA256", said)
                self.assertIn("/CN=Tervalen test publisher", said)

    def test_every_copy_of_a_program_is_the_same_signed_file(self):
        for arch in ARCHES:
            with self.subTest(arch):
                copies = {where: path.read_bytes() for where, path in self.programs.items() if where.endswith(arch)}
                self.assertEqual(len(set(copies.values())), 1, f"the copies differ: {sorted(copies)}")
                self.assertNotEqual(next(iter(copies.values())), {"x64": X64_EXE, "x86": X86_EXE}[arch].read_bytes())

    def test_an_authority_that_did_not_issue_the_certificate_fails_the_check(self):
        for where, path in self.signed_files().items():
            with self.subTest(where):
                code, said = verify(path, self.stranger)
                self.assertNotEqual(code, 0, said)

    def test_a_file_changed_after_signing_fails_the_check(self):
        for where, path in self.signed_files().items():
            with self.subTest(where):
                changed = WORK / "changed" / where.replace(" ", "-") / path.name
                changed.parent.mkdir(parents=True)
                data = bytearray(path.read_bytes())
                # A byte of the program's code, or of the package's cabinet: signed content, not the signature.
                data[len(data) // 3] ^= 0xFF
                changed.write_bytes(data)
                code, said = verify(changed, self.authority)
                self.assertNotEqual(code, 0, said)

    def test_the_signing_time_is_the_commits(self):
        expected = time.strftime("Signing time: %b %e %H:%M:%S %Y GMT", time.gmtime(commit_time()))
        for where, path in self.signed_files().items():
            with self.subTest(where):
                self.assertIn(expected, verify(path, self.authority)[1])

    def test_two_signed_runs_give_the_same_bytes(self):
        first = {p.name: p.read_bytes() for p in sorted((WORK / "first").iterdir())}
        second = {p.name: p.read_bytes() for p in sorted((WORK / "second").iterdir())}
        self.assertLessEqual({path.name for path in self.packages.values()}, set(first))
        self.assertEqual(list(first), list(second))
        for name in first:
            with self.subTest(name):
                self.assertTrue(first[name] == second[name], f"{name} differs between two signed runs")

    def test_a_signed_run_does_not_say_it_signs_nothing(self):
        self.assertNotIn(NOT_SIGNED_LINE, self.runs[0].stdout)

    def test_without_a_certificate_nothing_is_signed_and_make_dist_says_so_in_one_line(self):
        done = make_dist(WORK / "unsigned")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[0], NOT_SIGNED_LINE)
        self.assertEqual(done.stdout.count("not signed"), 1)
        for name in (f"Tervalen-{VERSION}-windows-x64.msi", f"Tervalen-{VERSION}-windows-x86.msi"):
            with self.subTest(name):
                code, said = verify(WORK / "unsigned" / name, self.authority)
                self.assertNotEqual(code, 0, said)
        unpacked = unpack_programs(WORK / "unsigned", WORK / "unsigned-unpacked")
        for arch in ARCHES:
            with self.subTest(arch):
                self.assertTrue(unpacked[f"zip {arch}"].read_bytes() == {"x64": X64_EXE, "x86": X86_EXE}[arch].read_bytes())

    def test_a_wrong_password_stops_make_dist_before_it_writes_anything(self):
        wrong = WORK / "wrong-password"
        wrong.write_text("not the password\n")
        out = WORK / "refused"
        done = make_dist(out, SIGN_PKCS12=str(self.pkcs12), SIGN_PASSWORD_FILE=str(wrong))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("osslsigncode could not sign", done.stderr)
        self.assertFalse(out.exists())

    def test_a_certificate_that_is_not_there_stops_make_dist(self):
        done = make_dist(WORK / "missing", SIGN_PKCS12=str(WORK / "no-such.p12"))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("SIGN_PKCS12", done.stderr)
        self.assertFalse((WORK / "missing").exists())


if __name__ == "__main__":
    unittest.main()
