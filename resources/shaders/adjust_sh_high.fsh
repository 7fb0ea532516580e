// Lifts shadows by Qc and lowers highlights by Rc.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;
uniform float Qc;
uniform float Rc;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

vec3 shadowsHighlights(vec3 c)
{
	float l = luminance(c);
	c += Qc * (1.0 - smoothstep(0.0, 0.5, l)) * (1.0 - c);
	c -= Rc * smoothstep(0.5, 1.0, l) * c;
	return clamp(c, 0.0, 1.0);
}

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(shadowsHighlights(c.rgb), c.a) * S;
}
