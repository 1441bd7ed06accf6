#!/usr/bin/env python3
"""Builds the seed corpora of the fuzz targets from the test fixtures and
the string literals of the parsers' unit tests. Usage: make_seeds.py OUTDIR
(one folder per target below it). Nothing here is committed output."""
import base64
import hashlib
import json
import pathlib
import re
import sys
import warnings

# Test sources hold escapes such as "\/" that Python's decoder frowns upon.
warnings.simplefilter("ignore", DeprecationWarning)

ROOT = pathlib.Path(__file__).resolve().parent.parent
TESTS = ROOT / "tests"
RECORD_READERS = 19  # the reader count in fuzz_api_records.cpp

PLAIN = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
RAW = re.compile(r'R"\((.*?)\)"', re.S)


def literals(paths):
    """Adjacent literals are joined, as the compiler joins them."""
    for path in paths:
        text = path.read_text(encoding="utf-8")
        for raw in RAW.findall(text):
            yield raw
        text = RAW.sub('""', text)
        for line in text.splitlines():
            pieces = PLAIN.findall(line)
            if pieces:
                yield "".join(pieces).encode("utf-8").decode("unicode_escape", "ignore").encode(
                    "latin-1", "ignore").decode("utf-8", "ignore")


def test_files(*folders):
    for folder in folders:
        yield from sorted((TESTS / "unit" / folder).glob("*.cpp"))


def write(out, target, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    out = pathlib.Path(sys.argv[1])
    texts = list(literals(test_files("servers", "xray", "api", "monitoring", "vpn")))
    links = sorted({t for t in texts if "://" in t})
    fixtures = sorted((TESTS / "fixtures").rglob("*.json"))
    documents = [f.read_bytes() for f in fixtures]
    for text in texts:
        if text.lstrip().startswith(("{", "[")):
            try:
                json.loads(text)
                documents.append(text.encode())
            except ValueError:
                pass

    for link in links:
        data = link.encode()
        write(out, "fuzz_server_link", data)
        write(out, "fuzz_xray_config", b"\0" + data)
        write(out, "fuzz_xray_config", b"\1" + data)
    body = "\n".join(links).encode()
    write(out, "fuzz_subscription_body", b"\1" + body)
    write(out, "fuzz_subscription_body", b"\3" + body)
    write(out, "fuzz_subscription_body", b"\0" + base64.b64encode(body))

    for index, document in enumerate(documents):
        write(out, "fuzz_api_records", bytes([index % RECORD_READERS]) + document)
        write(out, "fuzz_scrub", document)
    for reader in range(RECORD_READERS):
        for document in documents[:8]:
            write(out, "fuzz_api_records", bytes([reader]) + document)

    dates = {t for t in texts if re.match(r"^\d{4}-\d\d-\d\d", t)}
    for date in sorted(dates):
        for mode in range(3):
            data = json.dumps(date).encode() if mode == 2 else date.encode()
            write(out, "fuzz_dates", bytes([mode]) + data)

    for text in texts:
        if "@" in text or re.search(r"\d+\.\d+\.\d+\.\d+", text):
            write(out, "fuzz_scrub", text.encode())

    # The discovery script's output: processes and shortcuts, one object, none.
    programs = [
        b'[{"exe":"chrome.exe","sys":false,"title":"New Tab","name":"chrome","lnk":""},'
        b'{"exe":"Chrome.exe","sys":true,"title":"","name":"Google Chrome","lnk":"Google Chrome"},'
        b'{"exe":"svchost.exe","sys":true,"title":"","name":"svchost","lnk":""}]',
        '{"exe":"банк.exe","sys":false,"title":"","name":"Банк","lnk":"Банк"}'.encode(),
        b"\xef\xbb\xbf[]",
        b"",
    ]
    for document in programs + documents[:8]:
        write(out, "fuzz_installed_apps", document)

    core_lines = [t for t in literals(test_files("vpn")) if t and "://" not in t and len(t) < 200]
    core_lines += ["Xray 1.8.4 (Xray, Penetrates Everything.)", "[Info] infra/conf/serial: Reading config: x.json",
                   "tls: received real certificate for probe.test", "main: failed to read config files"]
    output = "\r\n".join(core_lines).encode()
    for chunk in (0, 7, 255):
        write(out, "fuzz_core_output", bytes([chunk, 0x55]) + output)


main()
