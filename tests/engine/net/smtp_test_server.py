"""A mail server for the tests, on 127.0.0.1 at a free port.

Offers STARTTLS with the given certificate (unless --no-starttls) and AUTH with one account,
and writes each message it receives, parsed by Python's own e-mail package, as
message-N.json into the output folder. Prints "PORT <number>" once it listens.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import signal
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = [
            {
                "filename": part.get_filename(),
                "contentType": part.get_content_type(),
                "hex": part.get_payload(decode=True).hex(),
            }
            for part in message.iter_attachments()
        ]
        record = {
            "mailFrom": envelope.mail_from,
            "rcptTos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "login": session.auth_data.login.decode() if session.auth_data is not None else None,
            "from": str(message["From"]),
            "fromAddress": message["From"].addresses[0].addr_spec,
            "fromDisplayName": message["From"].addresses[0].display_name,
            "to": [address.addr_spec for address in message["To"].addresses],
            "subject": str(message["Subject"]),
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        self.count += 1
        path = os.path.join(self.folder, "message-%d.json" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as out:
            json.dump(record, out)
        os.rename(path + ".part", path)
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--no-starttls", action="store_true")
    args = parser.parse_args()

    context = None
    if not args.no_starttls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user \
            and auth_data.password.decode() == args.password
        # Not "handled": the server itself then answers a failure with 535.
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    recorder = Recorder(args.out)

    def factory():
        return SMTP(recorder, hostname="kivo-test", tls_context=context, require_starttls=context is not None,
                    authenticator=authenticate, auth_required=True, auth_require_tls=context is not None)

    async def serve():
        server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", 0)
        print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
        stop = asyncio.Event()
        asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, stop.set)
        await stop.wait()
        server.close()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
