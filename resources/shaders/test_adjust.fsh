// A test adjustment: brightness raised by Zb.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(clamp(c.rgb + Zb, 0.0, 1.0), c.a) * S;
}
