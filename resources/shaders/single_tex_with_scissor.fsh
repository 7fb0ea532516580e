// Draws a texture only inside the rectangle D = (left, bottom, right, top) of texture coordinates.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 D;
uniform vec4 S;

void main()
{
	if (m.x < D.x || m.y < D.y || m.x > D.z || m.y > D.w)
		discard;
	gl_FragColor = texture2D(Nb, m) * S;
}
