// Draws a premultiplied texture divided by its alpha.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	if (c.a > 0.0)
		c.rgb /= c.a;
	gl_FragColor = c * S;
}
